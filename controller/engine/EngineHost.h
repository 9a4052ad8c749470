// The engine's only way into the program that owns it: calls that run
// on the owner's thread while the engine waits, and one notice of its end.
#pragma once

class TEngineThread;

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // Each runs on the owner's thread and returns before the engine goes on;
    // an exception thrown here is passed back into the engine thread.
    virtual void FetchLine(TEngineThread& engine) = 0;
    virtual void UpdateRunControls(TEngineThread& engine) = 0;
    virtual void ShowStatus(TEngineThread& engine) = 0;
    // The job cycle's two calls, in this order, as one: a host whose calls
    // cross threads crosses once per cycle instead of twice.
    virtual void FetchLineAndShowStatus(TEngineThread& engine)
    {
        FetchLine(engine);
        ShowStatus(engine);
    }

    // The engine's last act, made from the engine thread after its body has
    // returned; the owner must not wait inside it. Once the owner has seen it
    // on its own thread it may Join and delete the engine.
    virtual void EngineEnded(TEngineThread& engine) = 0;
};
