#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <list>

// One recently opened return file as the lists show it.
class ReturnFileEntry {
public:
    ReturnFileEntry(int id, const QString& name, const QString& time, const QString& filepath)
        : id(id), name(name), time(time), filepath(filepath) {}

    QString getName() const { return name; }
    QString getTime() const { return time; }
    QString getFilepath() const { return filepath; }

    int id;
    // "name1", or "name1 & name2" when there is a spouse.
    QString name;
    // The last opening or saving, as the database keeps it (YYYY-MM-DD HH:MM:SS).
    QString time;
    QString filepath;
};

// The recent return files in display order, three columns: name, last open time, file path.
// Owns its entries.
class ReturnFileEntriesModel : public QAbstractTableModel {
public:
    explicit ReturnFileEntriesModel(QObject* parent = nullptr);
    ~ReturnFileEntriesModel() override;
    ReturnFileEntriesModel(const ReturnFileEntriesModel&) = delete;
    ReturnFileEntriesModel& operator=(const ReturnFileEntriesModel&) = delete;

    // A flat table: a valid parent has no rows and no columns.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int count() const { return int(m_entries.size()); }
    // The entry of the row, or null when there is no such row.
    ReturnFileEntry* getElementData(int row) const;
    // The entry's file path, or an empty text when there is no such row.
    QString getFilePath(const QModelIndex& index) const;
    QString getFilePath(int row) const;

    // Takes ownership and adds the entry as the last row.
    void append(ReturnFileEntry* entry);
    // Removes and frees the row of the index; false when there is no such row.
    bool remove(const QModelIndex& index);
    // Frees every entry; an empty model announces nothing.
    void clear();

private:
    std::list<ReturnFileEntry*>::const_iterator at(int row) const;

    std::list<ReturnFileEntry*> m_entries;
};
