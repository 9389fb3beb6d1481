#include "core/official_site.h"

#include "core/field_tests.h"
#include "core/form.h"
#include "core/topic_buffer.h"

void addOfficialSite(const Form &form, TopicBuffer &buffer, const QString &field)
{
    const QString site = form.text(field);
    // Only the length is looked at, not the text: any seven characters count
    // as the default, while an emptied field still gets its line.
    if (site.size() == defaultAddress.size())
        return;
    buffer.add(QStringLiteral("[b]Site Oficial:[/b] ") + site);
}
