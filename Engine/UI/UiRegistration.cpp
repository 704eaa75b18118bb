/*
 * Enters the user-interface component types in the registry it is given, one Register call per
 * type. It keeps no state of its own and makes no components. A new user-interface component that
 * content files should be able to name needs its own line and include here.
 */
#include "Engine/UI/UiRegistration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<CanvasScaler>();
    registry.Register<UiImage>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<LayoutElement>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<Slider>();
    registry.Register<UiMask>();
}

}  // namespace Engine
