// Draws the one SVG icon as a square PNG of each size given: svgpng IN.svg OUTDIR SIZE... writes
// OUTDIR/SIZExSIZE/apps/<name>.png, the layout of the hicolor icon theme. Qt's SVG image plug-in,
// which the program needs to draw its window icon, does the drawing.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: svgpng IN.svg OUTDIR SIZE...\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString name = QFileInfo(in).completeBaseName();
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "svgpng: not a size: %s\n", argv[i]);
            return 2;
        }
        QImageReader reader(in, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "svgpng: %s: %s\n", argv[1], qPrintable(reader.errorString()));
            return 1;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        QSaveFile file(folder + "/" + name + ".png");
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || !image.save(&file, "png")
            || !file.commit()) {
            std::fprintf(stderr, "svgpng: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
