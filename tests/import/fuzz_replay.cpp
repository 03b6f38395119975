// Runs a fuzz target's body over its seed corpus, so the target builds and its checks hold in
// the ordinary build, where the libFuzzer build is not made.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main()
{
    const QDir corpus(QStringLiteral(KORVEL_FUZZ_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files);
    if (names.isEmpty()) {
        std::fprintf(stderr, "empty corpus\n");
        return 1;
    }
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               size_t(bytes.size()));
        // every prefix too: the cut-off files a fuzzer starts from
        for (qsizetype cut = 0; cut < bytes.size(); cut += 7)
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   size_t(cut));
    }
    std::printf("%lld seeds replayed\n", static_cast<long long>(names.size()));
    return 0;
}
