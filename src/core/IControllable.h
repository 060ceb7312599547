// The start/stop life cycle shared by pages, menus, sound collections and animated objects.
#pragma once

/// Owners keep their parts as a list of these and drive them together. Implementers also have a
/// public Init() (one-time set-up, nothing on a second call) that Start and Reset run when
/// isInitialized() is false; all three flags are false after construction.
class IControllable {
public:
    virtual ~IControllable() = default;

    /// The one-time set-up has run.
    virtual bool isInitialized() const = 0;
    /// Paused by Pause and not resumed since.
    virtual bool isPaused() const = 0;
    /// Started and not stopped since.
    virtual bool isRunning() const = 0;

    /// Stops the object if it is running, then releases what it holds (children, listeners,
    /// entries in the entry object's callback lists, tweens, sounds); it is not used again.
    virtual void Destroy() = 0;
    /// While running and not paused: suspends the activity, keeping its state.
    virtual void Pause() = 0;
    /// Runs the set-up if needed, stops the object if it runs and restores its starting state
    /// (not paused); the object is left stopped.
    virtual void Reset() = 0;
    /// While running and paused: continues where Pause left off.
    virtual void Resume() = 0;
    /// Runs the set-up if needed, resets first when already running, then begins the activity
    /// (joins the callback lists, starts timers and sounds): running and not paused.
    virtual void Start() = 0;
    /// While running: ends the activity; the state stays for a later Reset or Start.
    virtual void Stop() = 0;
};
