// tests/support/ScopedValue.h
// Puts a value in a variable while the object lives and the old value back
// after: a setting of the options record, a binding a test answers through.
#ifndef KYV_TESTS_SUPPORT_SCOPEDVALUE_H
#define KYV_TESTS_SUPPORT_SCOPEDVALUE_H

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& slot, T value) : m_slot(slot), m_old(slot) { m_slot = value; }
    ~ScopedValue() { m_slot = m_old; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_slot;
    T m_old;
};

#endif
