#pragma once

namespace corvane {

// From here on, memory that runs out, on whichever thread asks for it,
// ends the run with one log line and exit status 1 instead of aborting the
// process. Any other exception nobody catches ends the process as before:
// it is a fault.
void endRunWhenMemoryRunsOut();

}  // namespace corvane
