#pragma once
// Polled mouse input: the window procedure hands every mouse message to
// HandleMouseMessage, which records button transitions and the pointer in
// game coordinates; the frame update ends each frame with EndFrame.

#include "engine/core/Singleton.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"
#include "platform/Message.h"

#include <cstdint>
#include <deque>
#include <vector>

class Mouse : public Singleton<Mouse> {
public:
    Mouse() = default;
    virtual ~Mouse() = default;

    virtual void Init(platform::WindowHandle window, int width, int height) = 0;
    // Buttons: 0 left, 1 right, 2 middle (3 exists and stays 0).
    virtual bool IsDown(int button) const = 0;
    virtual bool IsClicked(int button) const = 0;
    virtual bool IsDoubleClicked(int button) const = 0;
    virtual bool IsUp(int button) const = 0;
    virtual bool WasPressed(int button) const = 0;
    virtual bool WasReleased(int button) const = 0;
    // The pointer when it lies in an allowed rectangle (or none are set),
    // else (0, 0).
    virtual const math::vector2& GetPosition() const = 0;
    virtual const math::vector2& GetRawPosition() const = 0;
    // Moves the system pointer to a game position.
    virtual void SetPosition(const math::vector2& position) = 0;
    // Turns this frame's transitions into the previous-frame state. Every
    // press and every release is seen by one frame: a button message that
    // would hide a transition no frame has read yet (a press and its
    // release before one frame) waits, with the moves after it, for a later
    // frame, so a click or a drag shorter than a frame reads as a slower
    // one (the moves between a press and its release get a frame of their
    // own, with the button held).
    virtual void EndFrame() = 0;
    // How many frames have ended: a reader that keeps the frame it last saw
    // can tell whether it was there the frame before this one.
    virtual std::uint64_t GetFrame() const = 0;

    void AddAllowedRect(const math::rect& area) { m_allowedRects.push_back(area); }
    void ClearAllowedRects() { m_allowedRects.clear(); }
    // True with no rectangles, or when one of them holds the point (borders in).
    bool IsPointAllowed(const math::vector2& point) const;

private:
    std::vector<math::rect> m_allowedRects;
};

class WinMouse : public Mouse {
public:
    static constexpr int kButtons = 4;

    void Init(platform::WindowHandle window, int width, int height) override;
    bool IsDown(int button) const override { return Flag(m_down, button); }
    bool IsClicked(int button) const override { return Flag(m_clicked, button); }
    bool IsDoubleClicked(int button) const override { return Flag(m_doubleClicked, button); }
    bool IsUp(int button) const override { return !IsDown(button); }
    bool WasPressed(int button) const override { return IsDown(button) && !Flag(m_previousDown, button); }
    bool WasReleased(int button) const override { return Flag(m_previousDown, button) && !IsDown(button); }
    const math::vector2& GetPosition() const override;
    const math::vector2& GetRawPosition() const override { return m_position; }
    void SetPosition(const math::vector2& position) override;
    void EndFrame() override;
    std::uint64_t GetFrame() const override { return m_frame; }

    void OnMove(const math::vector2& windowPoint);
    void OnButtonDown(int button);
    void OnButtonUp(int button);
    void OnDoubleClick(int button);
    // Window pixels to game coordinates: ((x - offsetX) * scaleX, (y - offsetY) * scaleY).
    void SetCoordinateTransform(float scaleX, float scaleY, float offsetX, float offsetY);
    math::vector2 WindowToGame(const math::vector2& windowPoint) const;

private:
    static bool Flag(const std::uint8_t (&flags)[kButtons], int button)
    {
        return button >= 0 && button < kButtons && flags[button] != 0;
    }

    std::uint8_t m_down[kButtons] = {};
    std::uint8_t m_previousDown[kButtons] = {};
    std::uint8_t m_clicked[kButtons] = {};
    std::uint8_t m_doubleClicked[kButtons] = {};
    // Messages that wait for a later frame (see EndFrame), oldest first.
    struct Pending {
        enum Kind : std::uint8_t { Move, Down, Up, DoubleClick } kind;
        int button;
        math::vector2 position;
    };
    static constexpr std::size_t kMaxPending = 64;
    bool MustWait() const;
    void Apply(const Pending& message);
    void Take(const Pending& message);
    std::deque<Pending> m_pending;
    std::uint64_t m_frame = 0;
    math::vector2 m_position;
    platform::WindowHandle m_window = nullptr;
    int m_width = 0;
    int m_height = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
};

Mouse* CreateWinMouse();

template <>
struct SingletonFactory<Mouse> {
    static Mouse* Make() { return CreateWinMouse(); }
};

// Records a mouse message; true when the message is not a mouse message and
// goes on to the default window procedure.
bool HandleMouseMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                        platform::LParam lParam);
