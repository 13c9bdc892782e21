#pragma once
// The one rounding rule of the program: half to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
// -2.5 -> -2), everywhere a value becomes a whole number (coordinates, sizes, stored
// values), so that the same value always rounds the same way. Never qRound, which rounds
// halves away from zero.

#include <cmath>
#include <type_traits>

// AValue rounded half to even, as an int unless another arithmetic type is asked for
// (RoundHalfEven<qint64>(v), or RoundHalfEven<double>(v) for a whole number kept in
// floating point). The value must fit the type.
template <typename R = int>
R RoundHalfEven(double AValue)
{
    static_assert(std::is_arithmetic_v<R>, "RoundHalfEven gives a number");
    return static_cast<R>(std::nearbyint(AValue));
}

// AValue brought into [AMin, AMax]; a value that is no number gives AMin. For every value
// a page or the user hands in before it is kept or drawn.
template <typename T>
T BoundedValue(T AValue, T AMin, T AMax)
{
    static_assert(std::is_arithmetic_v<T>, "BoundedValue bounds a number");
    if (!(AValue >= AMin))
        return AMin;
    return AValue > AMax ? AMax : AValue;
}
