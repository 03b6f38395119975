// Storing a lookup's detail reply into an entry: the detail record read from the reply (every
// element of it) and turned into the entry's field values, for a usual reply and for large
// ones up to the size the HTTP client accepts. The baseline is the one pass over the reply
// that cannot be avoided: its character references decoded.
#include "BenchCatalog.h"

#include "entry/LookupRecord.h"
#include "online/HttpClient.h"
#include "online/LookupProtocol.h"
#include "online/LookupService.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

using namespace korvel;

namespace {

// A detail reply of about the given size: every element filled, the plot description long
// and full of character references, as the services send umlauts.
QString detailReply(qsizetype bytes)
{
    QString reply = QStringLiteral("<dvd>");
    for (const QString& name : online::LookupProtocol::detail_element_names())
        if (name != QLatin1String("Filminhalt"))
            reply += QLatin1Char('<') + name + QLatin1Char('>') + QStringLiteral("Wert &#228; ") +
                     name + QStringLiteral("</") + name + QLatin1Char('>');
    QString plot;
    const QString sentence =
        QStringLiteral("Ein Leuchtturmw&#228;rter erh&#228;lt einen Brief &amp; f&#228;hrt los. ");
    while (plot.size() < bytes)
        plot += sentence;
    return reply + QStringLiteral("<Filminhalt>") + plot + QStringLiteral("</Filminhalt></dvd>");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    online::LookupService service(settings);

    out << "reply size      store ms   baseline ms   ratio\n";
    for (qsizetype size : {qsizetype(4) << 10, qsizetype(256) << 10, qsizetype(2) << 20,
                           online::HttpClient::kDefaultMaxReplyBytes}) {
        const QString reply = detailReply(size);
        service.setReply(reply);
        entry::LookupRecord record;
        const double store = bench::bestOf(3, [&] {
            service.fill_details();
            record = entry::LookupRecord::fromDetails(service.details(), true);
        });
        QString decoded;
        const double baseline =
            bench::bestOf(3, [&] { decoded = online::LookupProtocol::decode_entities(reply); });
        if (record.beschreibung.isEmpty() || decoded.isEmpty())
            return 1;
        out << qSetFieldWidth(10) << reply.size() << qSetFieldWidth(0) << "  " << qSetFieldWidth(10)
            << QString::number(store, 'f', 2) << qSetFieldWidth(14)
            << QString::number(baseline, 'f', 2) << qSetFieldWidth(8)
            << QString::number(store / std::max(baseline, 0.001), 'f', 1) << qSetFieldWidth(0)
            << "\n";
    }
    return 0;
}
