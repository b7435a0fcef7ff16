// A pushed file's name: the name it is saved under, and the free name found beside files that
// take it already (a few are made in a scratch folder).

#include "FileDownloader.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const QString last = FileDownloader::lastComponent(name);
    FUZZ_CHECK(last.isNull() || !last.contains(QLatin1Char('/')));
    const QString saved = FileDownloader::savedName(name);
    // Inside the folder, shown in it, and nothing a terminal or shell would act on.
    FUZZ_CHECK(!saved.isEmpty() && saved != QLatin1String(".") && saved != QLatin1String(".."));
    FUZZ_CHECK(!saved.startsWith(QLatin1Char('.')));
    for (const QChar c : saved)
        FUZZ_CHECK(c.category() != QChar::Other_Control && c != u'/' && c != u'\\');

    static const std::unique_ptr<QTemporaryDir> folder = FuzzSupport::scratchFolder();
    const QDir dir(folder->path());
    QFile taken(dir.filePath(saved));
    if (saved.toUtf8().size() > 200 || !taken.open(QIODevice::WriteOnly))
        return 0; // longer than the file system takes
    taken.close();
    const QString free = FileDownloader::freeName(dir.path(), saved);
    FUZZ_CHECK(free != saved && !QFileInfo::exists(dir.filePath(free)));
    QFile::remove(dir.filePath(saved));
    return 0;
}
