/*
 * Declares the greeter interface, whose one method returns an int through a pointer, along with
 * the class id, program id and module file name that identify its implementation.
 */
#pragma once
// The interface of the test module's one class.
#include "platform/unknown.h"

struct ITestGreeter : IUnknown {
    static constexpr IID iid = MakeGuid("{5D1C3A70-2B8E-4F0A-9C61-0E7B4F2A9D13}");
    virtual HRESULT Answer(int* value) = 0;
};

inline constexpr CLSID CLSID_TestGreeter = MakeGuid("{5D1C3A71-2B8E-4F0A-9C61-0E7B4F2A9D13}");
inline constexpr const char* kTestGreeterProgId = "MarlogTest.Greeter.1";
inline constexpr const char* kTestModuleFile = "libmarlog_test_module.so";
