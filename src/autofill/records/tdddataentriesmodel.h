#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// One stored download: its row id, SIN, stored time text and tax year.
class TDDDataEntry {
public:
    TDDDataEntry(int id, const QString& sin, const QString& time, int taxYear)
        : m_id(id), m_sin(sin), m_time(time), m_taxYear(taxYear) {}
    int getId() const { return m_id; }
    const QString& getName() const { return m_sin; }
    const QString& getTime() const { return m_time; }
    int getTaxyear() const { return m_taxYear; }

private:
    int m_id;
    QString m_sin;
    QString m_time;
    int m_taxYear;
};

// The stored downloads in insertion order: "S.I.N.", "Update Time", "Tax Year". Owns its
// entries.
class TDDDataEntriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDDDataEntriesModel(QObject* parent = nullptr);
    ~TDDDataEntriesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Takes the entry.
    void append(TDDDataEntry* entry);
    // False when the row does not exist.
    bool remove(const QModelIndex& index);
    void clear();
    // Null beyond the end.
    TDDDataEntry* getElementData(int row) const;

private:
    std::vector<TDDDataEntry*> m_entries;
};
