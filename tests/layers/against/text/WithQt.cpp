// The layer check must refuse this: text is plain C++.
#include <QString>
