/*
 * Supplies the integer aliases, TRUE and FALSE, and the named HRESULT status codes used by the
 * component interfaces.
 */
#pragma once
// 32-bit status codes and the BOOL of the component interfaces.
#include <cstdint>

using HRESULT = std::int32_t;
using BOOL = int;
using BYTE = std::uint8_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// S_FALSE is a success too, so callers testing with SUCCEEDED treat it like S_OK.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// Written as unsigned literals and converted, so every failure code here is a negative int32.
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = HRESULT(0x800401F3u);
constexpr HRESULT STG_E_READFAULT = HRESULT(0x8003001Eu);
constexpr HRESULT STG_E_WRITEFAULT = HRESULT(0x8003001Du);

// Only the sign decides: any negative value fails, while zero and positive values succeed.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
