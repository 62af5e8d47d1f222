#include "templateexpander.h"

#include "netfilegen.h"

#include <QFile>
#include <QIODevice>

#include <vector>

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// One placeholder found on a line: where it starts and ends, and its name.
struct Placeholder {
    int begin;
    int end; // one past the ')'
    std::string name;
};

// The placeholders of one line, left to right. A "$$(" that is not followed by a name and ')'
// is plain text.
std::vector<Placeholder> placeholdersOf(const QByteArray& text, int from, int to) {
    std::vector<Placeholder> found;
    int i = from;
    while (i + 3 <= to) {
        const int start = text.indexOf("$$(", i);
        if (start < 0 || start + 3 > to)
            break;
        int j = start + 3;
        while (j < to && isNameChar(text.at(j)))
            ++j;
        if (j < to && j > start + 3 && text.at(j) == ')') {
            found.push_back({start, j + 1, text.mid(start + 3, j - start - 3).toStdString()});
            i = j + 1;
        } else {
            i = start + 1;
        }
    }
    return found;
}

// The key a placeholder stands for, and whether it marks an optional line.
std::string keyOf(const std::string& name, bool& optional) {
    optional = !name.empty() && name.back() == '0';
    return optional ? name.substr(0, name.size() - 1) : name;
}

} // namespace

QByteArray expandTemplateText(const QByteArray& templateText, const TemplateKeys& keys,
                              const TemplateMarkupKeys& markupKeys) {
    QByteArray out;
    out.reserve(templateText.size() + templateText.size() / 2);
    int lineStart = 0;
    const int size = templateText.size();
    while (lineStart < size) {
        const int nl = templateText.indexOf('\n', lineStart);
        const int lineEnd = nl < 0 ? size : nl + 1; // the line with its line end
        const std::vector<Placeholder> found = placeholdersOf(templateText, lineStart, lineEnd);

        bool keepLine = true;
        for (const Placeholder& p : found) {
            bool optional = false;
            const std::string key = keyOf(p.name, optional);
            if (optional && !keys.count(key)) {
                keepLine = false;
                break;
            }
        }
        if (keepLine) {
            int copied = lineStart;
            for (const Placeholder& p : found) {
                out.append(templateText.constData() + copied, p.begin - copied);
                bool optional = false;
                const std::string key = keyOf(p.name, optional);
                auto it = keys.find(key);
                if (it != keys.end()) {
                    const QByteArray value(it->second.data(), int(it->second.size()));
                    // Appended, never re-scanned: a value cannot pull in another key.
                    out.append(markupKeys.count(key) ? value : netfile::xmlEscaped(value));
                }
                copied = p.end;
            }
            out.append(templateText.constData() + copied, lineEnd - copied);
        }
        lineStart = lineEnd;
    }
    return out;
}

bool loadFileToQStr(const QString& path, QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    return true;
}

int processTemplatePart(const QString& templatePath, const TemplateKeys& keys, QIODevice* out,
                        const TemplateMarkupKeys& markupKeys) {
    QByteArray text;
    if (!loadFileToQStr(templatePath, text))
        return kTemplateNotFound;
    const QByteArray expanded = expandTemplateText(text, keys, markupKeys);
    if (!out || out->write(expanded) != expanded.size())
        return kTemplateWriteFailed;
    return 0;
}

int processTemplatePartInString(const QString& templatePath, const TemplateKeys& keys, CString& out,
                                const TemplateMarkupKeys& markupKeys) {
    QByteArray text;
    if (!loadFileToQStr(templatePath, text))
        return kTemplateNotFound;
    out += CString(expandTemplateText(text, keys, markupKeys));
    return 0;
}
