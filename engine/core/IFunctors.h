#pragma once
// The named functions as the loaders reach them: ids of actions and panel
// functions by name (an id is the index of the entry, -1 for none) and
// morph controllers by class name. The application frame's Functors
// answers them; it installs itself when the program starts.


class IFunctors {
public:
    // Ids of the built-in actions, in registration order.
    enum BuiltIn {
        ActionClose,
        ActionAddPanel,
        ActionNewPanel,
        ActionPause,
        ActionResume,
        ActionForceResume,
        ActionFadeIn,
        ActionFadeOut,
        ActionExit,
        ActionFullscreen,
        ActionTutClose,
        ActionTutClick,
        BuiltInCount
    };

    using Provider = IFunctors* (*)();
    // The tables (made on first use), or null when none is installed.
    static IFunctors* Get();
    static void SetProvider(Provider provider);

    virtual int GetActionFuncID(const char* name) = 0;
    virtual int GetPanelCreateFuncID(const char* name) = 0;
    virtual int GetPanelDestroyFuncID(const char* name) = 0;
    virtual int GetPanelAnimCompleteFuncID(const char* name) = 0;

protected:
    virtual ~IFunctors() = default;
};
