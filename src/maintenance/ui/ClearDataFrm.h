#pragma once

#include "shell/base/ADlgFrm.h"

#include <functional>

class QRadioButton;

// "数据清理": empties the business data, or all data, in one transaction; the program then
// starts again. The two steps are handed in by the menu (the business and the full one).
class TClearDataFrm : public TADlgFrm
{
    Q_OBJECT
public:
    using TStep = std::function<bool()>;
    TClearDataFrm(QWidget *parent, TStep businessStep, TStep fullStep);

    QRadioButton *rbBusiness;
    QRadioButton *rbAll;

protected:
    void OkClicked() override;

private:
    TStep m_businessStep;
    TStep m_fullStep;
};

// The File menu's "初始化数据...": the right check (1009), then the window.
void OpenClearData(QWidget *owner);
