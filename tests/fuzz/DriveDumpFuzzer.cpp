// Reads arbitrary bytes as a drive dump file. Input that begins with the
// magic is the whole file; anything else is a body that gets a valid header
// and checksum, so the body reader is reached past the frame.
#include "dump/DriveDumpReader.h"

#include "pellux/NameHelper.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace {
QByteArray fileBytes(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.startsWith(DriveDumpFormat::kMagic))
        return input;
    QByteArray file(DriveDumpFormat::kMagic, DriveDumpFormat::kMagicBytes);
    char numbers[6];
    qToLittleEndian<quint16>(DriveDumpFormat::kVersion, numbers);
    qToLittleEndian<quint32>(quint32(input.size()), numbers + 2);
    file.append(numbers, sizeof numbers);
    file.append(input);
    char checksum[4];
    qToLittleEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size()))),
                             checksum);
    return file.append(checksum, sizeof checksum);
}

// What a dump that was read promises its users.
bool isWhole(const DriveDumpContent &content)
{
    if (content.model.isEmpty() || content.version.isEmpty()
        || ItemNames::Check(content.name) != ItemNames::Fault::None)
        return false;
    for (const DriveDumpContent::Group &group : content.groups) {
        if (group.name.isEmpty())
            return false;
        for (const DriveDumpContent::Value &value : group.values) {
            if (value.code.isEmpty())
                return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fileBytes(data, size);
    // Any text with room for the arguments: only whether there is a reason counts here.
    CDriveDumpReader reader(
        [](PluginStringId id) -> QString { return QString::number(id) + QStringLiteral(" %1 %2 %3"); });
    const std::optional<DriveDumpContent> content = reader.Parse(bytes);
    if (content.has_value() == !reader.GetError().isEmpty())
        __builtin_trap();
    if (content && !isWhole(*content))
        __builtin_trap();
    // A reader used again gives the same answer.
    const std::optional<DriveDumpContent> again = reader.Parse(bytes);
    if (again.has_value() != content.has_value())
        __builtin_trap();
    return 0;
}
