#pragma once

#include <optional>
#include <span>

namespace unitfund {

// The internal rate of return of yearly cash flows, flows[0] at the end of
// year 1, flows[1] at the end of year 2 and so on: the rate j > -1 at which
// the sum of flows[t - 1] / (1 + j)^t over every year t is 0.
//
// Given only when the flows change sign exactly once (zeros skipped), which
// makes that rate unique, and all of them are finite (an infinite flow
// keeps the sum infinite at every rate); nothing otherwise. The rate is the
// binary64 nearest the exact root of the flows as stored: the root is
// bracketed over every double from just above -1 to the largest, each
// bracket halved on the doubles' order until its two ends are neighbours,
// the sign of the sum at each point found with about 106 bits of precision,
// so the search ends, always, on one of the two doubles either side of the
// root. A root between -1 and the double next above it gives that double.
//
//   {-100, 110} -> 0.1      {-1, 0, 4} -> 1      {-1, 0, 0.25} -> -0.5
//   {100, -110} -> 0.1      {-1, 1} -> 0         {0, -1, 2} -> 1
//   {-1, 2, -1} -> nothing (two changes)   {1, 2} -> nothing   {} -> nothing
//
// Throws FloatingPointError: InvalidOperation when a flow is a NaN (the sign test
// compares it), Overflow when the root lies beyond the largest double.
std::optional<double> internal_rate_of_return(std::span<const double> flows);

// How often the flows change sign, zeros skipped: {-1, 0, 2, -3} -> 2.
// Throws FloatingPointError InvalidOperation for a NaN flow.
int sign_changes(std::span<const double> flows);

} // namespace unitfund
