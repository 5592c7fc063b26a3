#pragma once

// The expectations that the scripts of tests/reference compute apart from the program. The build
// runs each script and writes its cases to a JSON file; a test reads that file by the path CMake
// gives it, checks in initTestCase that every case carries what the test compares, and builds its
// rows from the cases.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>

namespace reference_expectations {

enum class Kind { Text, Number, Integer, Texts, Numbers };

struct Field {
    const char *key;
    Kind kind;
    qsizetype size = 0; // of a list: that many items; 0: at least one
};

struct Expectations {
    QJsonObject document;
    QJsonArray cases;
    QString error; // empty when the file was read and every case has every field

    // The case of that name; an empty object if there is none.
    QJsonObject find(const QString &name) const
    {
        for (const QJsonValue &value : cases) {
            if (value.toObject().value(QLatin1String("name")).toString() == name)
                return value.toObject();
        }
        return {};
    }
};

inline bool fits(const QJsonValue &value, Kind kind, qsizetype size)
{
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::Number:
        return value.isDouble();
    case Kind::Integer:
        return value.isDouble() && value.toDouble() == std::floor(value.toDouble());
    case Kind::Texts:
    case Kind::Numbers:
        if (!value.isArray() || value.toArray().isEmpty() || (size > 0 && value.toArray().size() != size))
            return false;
        for (const QJsonValue &item : value.toArray()) {
            if (kind == Kind::Texts ? !item.isString() : !item.isDouble())
                return false;
        }
        return true;
    }
    return false;
}

// Reads the file; every case must have a name and the given fields.
inline Expectations read(const QString &path, const QList<Field> &fields)
{
    Expectations e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        e.error = path + QStringLiteral(": ") + file.errorString();
        return e;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        e.error = path + QStringLiteral(": not a JSON object: ") + parse.errorString();
        return e;
    }
    e.document = document.object();
    e.cases = e.document.value(QLatin1String("cases")).toArray();
    if (e.cases.isEmpty())
        e.error = path + QStringLiteral(": no cases");
    for (const QJsonValue &value : std::as_const(e.cases)) {
        const QJsonObject c = value.toObject();
        const QString name = c.value(QLatin1String("name")).toString();
        if (name.isEmpty()) {
            e.error = path + QStringLiteral(": a case without a name");
            return e;
        }
        for (const Field &field : fields) {
            if (!fits(c.value(QLatin1String(field.key)), field.kind, field.size)) {
                e.error = path + QStringLiteral(": case '%1' has no valid '%2'").arg(name, QLatin1String(field.key));
                return e;
            }
        }
    }
    return e;
}

inline QString text(const QJsonObject &c, const char *key)
{
    return c.value(QLatin1String(key)).toString();
}

inline double number(const QJsonObject &c, const char *key)
{
    return c.value(QLatin1String(key)).toDouble();
}

inline int integer(const QJsonObject &c, const char *key)
{
    return c.value(QLatin1String(key)).toInt();
}

inline QStringList texts(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &item : value.toArray())
        out << item.toString();
    return out;
}

inline QStringList texts(const QJsonObject &c, const char *key)
{
    return texts(c.value(QLatin1String(key)));
}

inline QList<double> numbers(const QJsonObject &c, const char *key)
{
    QList<double> out;
    for (const QJsonValue &item : c.value(QLatin1String(key)).toArray())
        out << item.toDouble();
    return out;
}

} // namespace reference_expectations
