#pragma once
// One instance per manager class, made on first use and destroyed at exit by
// the destroy list, last created first.

#include <vector>

class SingletonDestroyList {
public:
    using DestroyFunction = void (*)();

    // The program-wide list; made on first use and never freed, so singletons
    // made or destroyed during process exit still find it.
    static SingletonDestroyList& Get();

    void Add(DestroyFunction function);
    // Calls the last function and removes it, until the list is empty.
    // A function that registers a new singleton gets it destroyed in the same run.
    void DestroyAll();
    bool IsEmpty() const { return m_functions.empty(); }

private:
    SingletonDestroyList() = default;
    std::vector<DestroyFunction> m_functions;
};

// How Singleton<T> makes its instance; specialise for classes that are made
// by a factory (the renderer, the mouse).
template <class T>
struct SingletonFactory {
    static T* Make() { return new T(); }
};

template <class T>
class Singleton {
public:
    static T* Instance()
    {
        if (!Pointer())
            Create();
        return Pointer();
    }

    static void Create()
    {
        Pointer() = SingletonFactory<T>::Make();
        SingletonDestroyList::Get().Add(&Singleton<T>::Destroy);
    }

    static void Destroy()
    {
        if (T* instance = Pointer()) {
            delete instance;
            Pointer() = nullptr;
        }
    }

    // Whether the instance exists, without making it.
    static bool Exists() { return Pointer() != nullptr; }

protected:
    Singleton() = default;

private:
    static T*& Pointer()
    {
        static T* instance = nullptr;
        return instance;
    }
};
