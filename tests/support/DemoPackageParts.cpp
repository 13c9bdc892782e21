/*
 * Goes through a zip archive's directory once with libzip, unpacking nothing, and takes the packed
 * and unpacked sizes from it.
 */
#include "support/DemoPackageParts.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace vantplex::test {

TDemoPackageParts DemoPackagePartsOf(const QString& AZip, const QString& AProgramEntry)
{
    TDemoPackageParts parts;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(AZip).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return parts;
    parts.Whole = QFileInfo(AZip).size();
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if (name == AProgramEntry)
            parts.Program = qint64(stat.comp_size);
        // Strictly greater, so the first of equally large entries stays and an entry of size 0 is
        // never named.
        if (qint64(stat.size) > parts.LargestEntryBytes) {
            parts.LargestEntry = name;
            parts.LargestEntryBytes = qint64(stat.size);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return parts;
}

} // namespace vantplex::test
