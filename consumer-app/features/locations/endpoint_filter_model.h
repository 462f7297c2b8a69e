#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The rows of an EndpointModel that the locations page shows, in catalog order: those whose
// search text contains the trimmed, lower-cased search, and whose raw category is the filter's
// (any for the first filter or an unknown label); and how many locations and countries they are.
class EndpointFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countsChanged)
    // Distinct country codes among the rows (case counts).
    Q_PROPERTY(int countryCount READ countryCount NOTIFY countsChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY countsChanged)

public:
    explicit EndpointFilterModel(QObject* parent = nullptr);

    QString search() const { return _search; }
    void setSearch(const QString& search);
    QString filter() const { return _filter; }
    void setFilter(const QString& filter);
    int count() const { return rowCount(); }
    int countryCount() const { return static_cast<int>(_countries.size()); }
    QString summary() const;

    // Back to every row: the first filter and no search, in one pass.
    Q_INVOKABLE void clear();

signals:
    void searchChanged();
    void filterChanged();
    void countsChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void _apply(const QString& search, const QString& filter);
    void _countRows(int first, int last, int step);
    void _recount();
    void _announce();

    QString _search;
    QString _filter;
    // What the search and the filter come to: the text looked for and the category kept.
    QString _query;
    QString _category;
    // The shown rows by country code, kept as rows come and go.
    QHash<QString, int> _countries;
    // Set while a new search or filter is applied: the counts are announced once, at its end.
    bool _applying = false;
};

} // namespace vell
