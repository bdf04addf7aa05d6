#include "gui/widgets/animated_image.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/containers/drag_list_container.h"
#include "gui/widgets/containers/drag_wrap_container.h"
#include "gui/widgets/containers/drawer_container.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/horizontal_list_container.h"
#include "gui/widgets/containers/page_container.h"
#include "gui/widgets/containers/tree_node_container.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/hover_image_button.h"
#include "gui/widgets/item_button.h"
#include "gui/widgets/label.h"
#include "gui/widgets/line_chart.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/picker.h"
#include "gui/widgets/progress_bar.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/state_image.h"
#include "gui/widgets/switch.h"
#include "screens/model/item_passes.h"

namespace vorq::screens {

gui::CWidget* CreateWidgetForItem(gui::WidgetType type, gui::CView& parent) {
  using gui::Create;
  switch (type) {
    using enum gui::WidgetType;
    case Label: return &Create<gui::CLabel>(parent);
    case PushButton: return &Create<gui::CPushButton>(parent);
    case Switch: return &Create<gui::CSwitch>(parent);
    case ListBox: return &Create<gui::CListBox>(parent);
    case StateImage: return &Create<gui::CStateImage>(parent);
    case EditBox: return &Create<gui::CEditBox>(parent);
    case ComboBox: return &Create<gui::CComboBox>(parent);
    case DialGauge: return &Create<gui::CDialGauge>(parent);
    case DatePicker: return &Create<gui::CDatePicker>(parent);
    case TimePicker: return &Create<gui::CTimePicker>(parent);
    case ProgressBar: return &Create<gui::CProgressBar>(parent);
    case LinkLabel: return &Create<gui::CLinkLabel>(parent);
    case Clock: return &Create<gui::CClock>(parent);
    case LineChart: return &Create<gui::CLineChart>(parent);
    case LabeledImage: return &Create<gui::CLabeledImage>(parent);
    case Separator: return &Create<gui::CSeparator>(parent);
    case AnimatedImage: return &Create<gui::CAnimatedImage>(parent);
    case HoverImageButton: return &Create<gui::CHoverImageButton>(parent);
    case ImageButton: return &Create<gui::CImageButton>(parent);
    case ItemButton: return &Create<gui::CItemButton>(parent);
    case PageContainer: return &Create<gui::CPageContainer>(parent);
    case VerticalListContainer: return &Create<gui::CVerticalListContainer>(parent);
    case HorizontalListContainer: return &Create<gui::CHorizontalListContainer>(parent);
    case FlowContainer: return &Create<gui::CFlowContainer>(parent);
    case DrawerContainer: return &Create<gui::CDrawerContainer>(parent);
    case DragWrapContainer: return &Create<gui::CDragWrapContainer>(parent);
    case DragListContainer: return &Create<gui::CDragListContainer>(parent);
    case TreeNodeContainer: return &Create<gui::CTreeNodeContainer>(parent);
    case FanCurveContainer: return &Create<gui::CFanCurveContainer>(parent);
    case SlidePageContainer: return &Create<gui::CSlidePageContainer>(parent);
    case SetupPageContainer: return &Create<gui::CVorqSetupPageContainer>(parent);
    default: return nullptr;
  }
}

}  // namespace vorq::screens
