#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

class QTemporaryDir;

// What every fuzz target shares: a Qt application object for the code that wants one, quiet
// logging (the fuzzer runs millions of inputs), and a check that fails the input like a crash.
namespace FuzzSupport {

// Creates the QCoreApplication once; Qt logging is switched off except for fatal messages.
void initialize(int *argc, char ***argv);

// A temporary folder for the target's files, in memory where the system offers one: stores and
// preferences written for every input would otherwise wait on the disk.
std::unique_ptr<QTemporaryDir> scratchFolder();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    // A byte array of its own, as the application receives outside data.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzSupport

// A property that must hold for every input; a violation is reported like a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
