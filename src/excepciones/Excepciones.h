// The toolkit's exception classes, shared by the calculation core and the
// window layer. Messages are 8-bit Windows-1252 text, like every text of the
// core; the window layer converts them when it shows them.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string mensaje) : mensaje_(std::move(mensaje)) {}
    const std::string& Message() const noexcept { return mensaje_; }
    const char* what() const noexcept override { return mensaje_.c_str(); }

private:
    std::string mensaje_;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The silent exception: handlers may throw it to abandon an event without
// any error box.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};
