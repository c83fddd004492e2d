/*
 * Lets a caller hold and invoke a callback without knowing its target. The abstract classes fix
 * the signature by argument count, and the final classes implement Invoke by forwarding to a
 * stored function pointer. A Delegate2<int, float, bool>, for example, takes an int and a float
 * and returns a bool.
 */
#pragma once

namespace base {

// Callback interfaces: the argument types first, the result type last.
template <class R>
class Delegate0 {
public:
    // Virtual, so an owner can delete a bound delegate through this interface.
    virtual ~Delegate0() = default;
    virtual R Invoke() = 0;
};

template <class A1, class R>
class Delegate1 {
public:
    virtual ~Delegate1() = default;
    virtual R Invoke(A1 a1) = 0;
};

template <class A1, class A2, class R>
class Delegate2 {
public:
    virtual ~Delegate2() = default;
    virtual R Invoke(A1 a1, A2 a2) = 0;
};

// Bound to an object, which must outlive the delegate, and one of its member functions.
template <class T, class R>
class MemberDelegate0 final : public Delegate0<R> {
public:
    // Neither pointer is checked here or in Invoke, so both must be valid.
    MemberDelegate0(T* object, R (T::*function)()) : mObject(object), mFunction(function) {}
    R Invoke() override { return (mObject->*mFunction)(); }

private:
    T* mObject;
    R (T::*mFunction)();
};

template <class T, class A1, class R>
class MemberDelegate1 final : public Delegate1<A1, R> {
public:
    MemberDelegate1(T* object, R (T::*function)(A1)) : mObject(object), mFunction(function) {}
    R Invoke(A1 a1) override { return (mObject->*mFunction)(a1); }

private:
    T* mObject;
    // The type has no const, so a const member function cannot be bound.
    R (T::*mFunction)(A1);
};

template <class T, class A1, class A2, class R>
class MemberDelegate2 final : public Delegate2<A1, A2, R> {
public:
    MemberDelegate2(T* object, R (T::*function)(A1, A2)) : mObject(object), mFunction(function) {}
    R Invoke(A1 a1, A2 a2) override { return (mObject->*mFunction)(a1, a2); }

private:
    T* mObject;
    R (T::*mFunction)(A1, A2);
};

// Bound to a free function.
template <class A1, class A2, class R>
class StaticDelegate2 final : public Delegate2<A1, A2, R> {
public:
    explicit StaticDelegate2(R (*function)(A1, A2)) : mFunction(function) {}
    R Invoke(A1 a1, A2 a2) override { return mFunction(a1, a2); }

private:
    // No object is held, so there is no lifetime to observe.
    R (*mFunction)(A1, A2);
};

}  // namespace base
