// --smoke-test: eleven mechanics checks, headless, reported on standard output.
#pragma once

// Returns the exit code: 0 when every check passed, else 1.
int runSmokeTest();
