#pragma once
// Objects updated by the application frame every frame. Construction adds
// the object to the frame's list, destruction takes it out; an update that
// answers false makes the frame delete the object.

class IUpdateCore {
public:
    virtual ~IUpdateCore() = default;
    // False: finished; the frame removes and deletes the object.
    virtual bool Update(float dt) = 0;
};

class IUpdate : public IUpdateCore {
public:
    IUpdate() { Register(); }
    ~IUpdate() override { Unregister(); }
    IUpdate(const IUpdate&) = delete;
    IUpdate& operator=(const IUpdate&) = delete;

    // Runs for every object before the engine's managers each frame.
    virtual void PreUpdate(float dt) {}

    void Register();
    void Unregister();
};
