// Engine translation unit anchor; the engine sources sit beside it.
