#pragma once
// The application frame: window, message loop, per-frame update order,
// focus handling, pause counter and start-up state.

class Application {
public:
    Application();
    virtual ~Application();

    // The one application, or null before it is made and after it is gone.
    static Application* GetInstance();

    // Two-letter language code, "EN" while none is set.
    const char* GetLanguage() const;

private:
    char* m_language = nullptr;
};
