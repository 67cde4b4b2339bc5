// A plain Qt program: the platform plugin Qt picks by itself in this environment,
// printed on standard output.

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
