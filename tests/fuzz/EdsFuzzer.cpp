// Reads arbitrary bytes as a CANopen device description, under the default
// register rule and under one that takes every object, one group each. A
// sheet that becomes a model file gives one the model file reader takes; a
// refused sheet names a fault; the same sheet gives the same answer again.
#include "model/DriveModel.h"
#include "model/EdsImport.h"
#include "model/ModelFileReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {
QByteArray importOnce(const QByteArray &bytes, const EdsMapRule &rule)
{
    CEdsImport importer;
    const QByteArray file = importer.ToModelFile(bytes, QStringLiteral("FUZZ"), QStringLiteral("1"), rule);
    if (file.isEmpty() == importer.GetError().isEmpty())
        __builtin_trap();
    if (!file.isEmpty()) {
        CModelFileReader reader;
        if (!reader.Parse(file))
            __builtin_trap();
    }
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    EdsMapRule wide;
    QString error;
    if (!EdsMapRule::Parse(QStringLiteral("from=0,step=2,group=object,node=127"), wide, error))
        __builtin_trap();
    for (const EdsMapRule &rule : {EdsMapRule(), wide}) {
        if (importOnce(bytes, rule) != importOnce(bytes, rule))
            __builtin_trap();
    }
    return 0;
}
