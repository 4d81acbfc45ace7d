// A run shared as a link to the page: the replay's text (replay_text.h)
// rides in the link's fragment, which a browser never sends to the server.
// The page reads the fragment it was opened with; a link that is too long,
// damaged, from another build or crafted is refused with one reason, and the
// page plays on without it.
#pragma once

#include <cstddef>
#include <string>

#include "replay/replay.h"

// What a shared link's fragment starts with; the replay's text follows.
constexpr const char kReplayLinkKey[] = "#replay=";
// Characters of the whole fragment past which a link is refused unread:
// links longer than this are cut by chat apps and some browsers, and a won
// run of the usual length needs well under a tenth of it.
constexpr size_t kReplayLinkMaxChars = 32000;

enum class ReplayLinkState {
    None,      // the page was opened without a replay in its fragment
    Offered,   // a replay this build can play
    TooLong,
    Refused,   // see the ReplayError
};

struct ReplayLink {
    ReplayLinkState state;
    ReplayError error;  // why Refused; None otherwise
    Replay replay;      // the run, when Offered
};

// Reads the fragment the page was opened with ("" or "#..." as
// location.hash gives it).
ReplayLink readReplayLink(const char* fragment, size_t length);

// The fragment that carries the replay: "#replay=" and its text.
std::string replayLinkFragment(const Replay& replay);

// The one line the page shows for a link it refused; "" for None and Offered.
std::string replayLinkMessage(const ReplayLink& link);
// The one line the page shows for a replay file dropped or picked and
// refused: the same reasons as a link's.
std::string replayFileMessage(ReplayError error);
