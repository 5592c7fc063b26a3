// The yardstick of the whole-process start-up benchmark: a bare QApplication with one empty QWidget
// of the given size, shown, nothing else. Built by the project with the same Qt and the same
// flags as kelvaro, so the ratio of the two is the cost of Kelvaro's own start-up.
//   kelvaro_bench_vuoto WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    QWidget window;
    if (args.size() >= 3)
        window.resize(args.at(1).toInt(), args.at(2).toInt());
    window.show();
    return app.exec();
}
