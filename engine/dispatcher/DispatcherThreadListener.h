#pragma once

namespace Dispatcher {

// Told, as the very last act of a run and on the dispatcher thread, that the run ended;
// aborted is true when the run's set-up failed.
class DispatcherThreadListener {
public:
    virtual ~DispatcherThreadListener() = default;
    virtual void threadEnded(bool aborted) = 0;
};

}  // namespace Dispatcher
