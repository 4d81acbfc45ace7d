/*
 * Turns a page fragment into a replay or a reason for refusing it, and a replay back into a
 * fragment. Both directions put the same key before the text, and the messages are worded from the
 * resulting state or error.
 */
#include "replay/replay_link.h"

#include <cstring>

#include "replay/replay_text.h"

ReplayLink readReplayLink(const char* fragment, size_t length) {
    ReplayLink link = {};
    const size_t keyLength = std::strlen(kReplayLinkKey);
    // The zeroed link already means None. The length test comes first so that a short fragment is
    // not compared past its end.
    if (length < keyLength || std::strncmp(fragment, kReplayLinkKey, keyLength) != 0) return link;
    // Tested after the key, so a long fragment that is no replay stays None.
    if (length > kReplayLinkMaxChars) {
        link.state = ReplayLinkState::TooLong;
        return link;
    }
    link.error = decodeReplayText(fragment + keyLength, length - keyLength, link.replay);
    link.state = link.error == ReplayError::None ? ReplayLinkState::Offered : ReplayLinkState::Refused;
    return link;
}

std::string replayLinkFragment(const Replay& replay) {
    return kReplayLinkKey + replayBytesToText(encodeReplay(replay));
}

std::string replayFileMessage(ReplayError error) {
    return std::string("This replay file cannot be watched: ") + replayErrorText(error) + ".";
}

std::string replayLinkMessage(const ReplayLink& link) {
    switch (link.state) {
        case ReplayLinkState::TooLong:
            return "This replay link cannot be watched: it is longer than any shared run.";
        case ReplayLinkState::Refused:
            return std::string("This replay link cannot be watched: ") + replayErrorText(link.error) + ".";
        default: return "";
    }
}
