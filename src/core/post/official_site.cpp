#include "core/post/official_site.h"

#include "core/post/field_tests.h"
#include "core/form/form.h"
#include "core/post/topic_buffer.h"

void addOfficialSite(const Form &form, TopicBuffer &buffer, const QString &field)
{
    const QString site = form.text(field);
    // Only the length is looked at: "http://" left alone is seven characters.
    if (site.size() == defaultAddress.size())
        return;
    buffer.add(QStringLiteral("[b]Site Oficial:[/b] ") + site);
}
