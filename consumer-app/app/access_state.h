#pragma once

#include "published.h"

#include <QObject>

namespace vell {

// The installation's access actions: whether its data is being deleted.
class AccessState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    using QObject::QObject;

    bool deleting() const { return _deleting.get(); }

    // Changes are announced by publish().
    void setDeleting(bool deleting) { _deleting.set(deleting); }
    void publish() {
        if (_deleting.tell()) emit deletingChanged();
    }

signals:
    void deletingChanged();

private:
    Published<bool> _deleting;
};

} // namespace vell
