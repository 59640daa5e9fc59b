#include "forms.h"

namespace velto {

void addGateForms(FormRegistry& /*registry*/)
{
}

} // namespace velto
