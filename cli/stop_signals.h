// The signals that end quillmere-cli between two targets instead of in the middle of one.
#pragma once

namespace quillmere {

// From now on SIGINT, SIGTERM and SIGHUP only note that the run should stop; SIGXFSZ and
// SIGPIPE are ignored, so a file-size limit or a closed pipe become errors of a write.
void InstallStopSignals();

// The stopping signal received so far, or 0.
int StopSignal();

// The exit status of a program ended by `signal`: 128 plus its number.
int StatusForSignal(int signal);

}  // namespace quillmere
