// Checks a printf format that comes from data before it is used as one.
#pragma once

// `arguments` lists what the caller passes, in order: 'i' an int, 's' a zero-terminated string.
// True when every conversion of `format` takes the argument at its position with a matching type, and
// there are no more conversions than arguments. With `exact` the format must take every argument.
// Refused: "*" widths or precisions, "%n", positional "$" arguments, long and wide length modifiers,
// floating-point and pointer conversions, and a "%" at the end. "%%" takes no argument.
// A null format is refused.
bool Format_Check(const char* format, const char* arguments, bool exact = false);
