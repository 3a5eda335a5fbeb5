#pragma once
// A delayed call: a member function on an object, or a plain function, taking
// one pointer-sized argument (a node, a control, a small integer).

#include <cstdint>
#include <type_traits>

using CallbackArg = std::intptr_t;

// Turns the pointer-sized argument into the parameter type of the function
// it is handed to, and back.
template <class A>
A FromCallbackArg(CallbackArg value)
{
    if constexpr (std::is_pointer_v<A>)
        return reinterpret_cast<A>(value);
    else
        return static_cast<A>(value);
}

template <class A>
CallbackArg ToCallbackArg(A value)
{
    if constexpr (std::is_pointer_v<A>)
        return reinterpret_cast<CallbackArg>(value);
    else
        return static_cast<CallbackArg>(value);
}

namespace detail {
template <class M>
struct MemberArg;
template <class T, class R, class A>
struct MemberArg<R (T::*)(A)> {
    using Class = T;
    using Arg = A;
};
template <class T, class R, class A>
struct MemberArg<R (T::*)(A) const> {
    using Class = T;
    using Arg = A;
};
} // namespace detail

class Callback {
public:
    using PlainFunction = void (*)(CallbackArg);
    using MemberThunk = void (*)(void* object, CallbackArg);

    Callback() = default;

    // A member function of one argument, bound to an object:
    //   Callback::Member<&Level::OnFadeDone>(this)
    template <auto Method>
    static Callback Member(typename detail::MemberArg<decltype(Method)>::Class* object)
    {
        using Traits = detail::MemberArg<decltype(Method)>;
        Callback c;
        c.m_object = object;
        c.m_thunk = [](void* o, CallbackArg arg) {
            (static_cast<typename Traits::Class*>(o)->*Method)(FromCallbackArg<typename Traits::Arg>(arg));
        };
        return c;
    }

    void SetFunction(PlainFunction function)
    {
        m_object = nullptr;
        m_thunk = nullptr;
        m_plain = function;
    }

    void Clear() { *this = Callback(); }

    // Calls the member function on the object, else the plain function;
    // false when neither is set.
    bool Invoke(CallbackArg arg) const
    {
        if (m_object && m_thunk) {
            m_thunk(m_object, arg);
            return true;
        }
        if (m_plain) {
            m_plain(arg);
            return true;
        }
        return false;
    }

    bool IsSet() const { return (m_object && m_thunk) || m_plain; }
    void* GetObject() const { return m_object; }

private:
    void* m_object = nullptr;
    MemberThunk m_thunk = nullptr;
    PlainFunction m_plain = nullptr;
};
