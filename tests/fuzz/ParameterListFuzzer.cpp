// Reads arbitrary bytes as a parameter list. A list that becomes a model file
// gives one the model file reader takes; a refused list names a fault with a
// place, and the same list gives the same answer again.
#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/ParameterList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CParameterList list;
    const QByteArray file = list.ToModelFile(bytes, QStringLiteral("FUZZ"), QStringLiteral("1"));
    if (file.isEmpty() == list.GetError().isEmpty())
        __builtin_trap();
    if (!file.isEmpty()) {
        CModelFileReader reader;
        if (!reader.Parse(file))
            __builtin_trap();
    }
    if (list.ToModelFile(bytes, QStringLiteral("FUZZ"), QStringLiteral("1")) != file)
        __builtin_trap();
    return 0;
}
