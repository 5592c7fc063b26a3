/*
 * Unticks a check box through a zero timer, which is dropped if the box is destroyed first.
 */
#include "comuni/casella.h"

#include <QCheckBox>
#include <QPointer>
#include <QTimer>

void deseleziona_dopo(QCheckBox *box)
{
    QTimer::singleShot(0, box, [guarded = QPointer<QCheckBox>(box)] {
        if (guarded)
            guarded->setChecked(false);
    });
}
