// Finding forms, and naming the way to them.
#pragma once

#include <optional>

#include "base/text.h"
#include "contracts/setup_variable.h"
#include "engine/forms/page_set.h"

namespace vorq::post {
class Post;
}  // namespace vorq::post

namespace vorq::screens {

// The first looks in the platform's own formset. Null when there is no such page.
engine::PageRef FindPageByFormId(engine::Engine& engine, uint16_t form_id);
engine::PageRef FindPageByFormIdAndGuid(engine::Engine& engine, uint16_t form_id,
                                        const EFI_GUID& formset);

// The boot flow's form shows only once `post` has found where the flow starts.
bool CanBeShown(const post::Post& post, const engine::PageRecord& page);
// Whether its parent is a form that can be shown.
bool HasParentForm(const engine::PageRecord& page);
String GetPageTitle(const engine::PageRecord& page);

// The titles from the top-level form down, joined by backslashes. For a form reached from the
// favourites, they are that form's title and the last `favourites_depth` titles.
String FormPathText(engine::Engine& engine, engine::PageNumber page,
                    std::optional<size_t> favourites_depth = std::nullopt);

}  // namespace vorq::screens
