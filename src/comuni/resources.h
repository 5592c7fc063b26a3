#pragma once

// Registers the compiled-in pictures (prefix "Kelvaroresource"). Called once, before any form.
void kelvaro_init_resources();
