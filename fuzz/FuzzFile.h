#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Hands a fuzz input to a reader that takes a path: writes the bytes to a file of the given name in a temporary
// folder that lives as long as the fuzz program, replacing the previous input.
class FuzzFile
{
public:
    static QString write(const std::uint8_t* data, std::size_t size, const QString& fileName);
    // The temporary folder itself, for readers that take a folder.
    static QString folder();
};
