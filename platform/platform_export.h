/*
 * Gives the platform library's exported declarations default symbol visibility.
 */
#pragma once
#if defined(MARLOG_PLATFORM_BUILD)
#define MARLOG_PLATFORM_EXPORT __attribute__((visibility("default")))
#else
#define MARLOG_PLATFORM_EXPORT __attribute__((visibility("default")))
#endif
