// --replay PATH --verify: plays the replay's run through without a window as
// fast as it can and says in one line whether it ended where it was recorded.
#pragma once

// Exit codes of --replay PATH --verify.
constexpr int kVerifyMatched = 0;      // the end state's checksum is the recorded one
constexpr int kVerifyMismatched = 1;   // the run played out differently
constexpr int kVerifyRefused = 2;      // no file, or no replay this build can play
constexpr int kVerifyReportLost = 3;   // the report line could not be written

int runReplayVerify(const char* path);
